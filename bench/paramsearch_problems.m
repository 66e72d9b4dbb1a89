function problems = paramsearch_problems (model, seeds)
% PARAMSEARCH_PROBLEMS  Search problems on the 32-state model with a known solution.
%
%   problems = paramsearch_problems (model)
%   problems = paramsearch_problems (model, seeds)
%
%   One paramsearch problem per seed (default: the ten seeds 101 to 110),
%   in the stl dialect, built the way a modeller states a target read off
%   an experiment: four of the model's 48 rates are perturbed by factors of
%   1/4 to 4 (the draws come from rand ('state', seed)), the perturbed set
%   is simulated, and the three states its trajectory moves most away from
%   the reference's (by at least 0.05; none moving as one chosen before or
%   as its mirror, since a conserved pair, x + y constant, says one thing
%   twice) are described by what the perturbed run does:
%   - an amplitude: the state's largest swing from its start, reached by
%     five time units after the perturbed run reaches it
%       eventually[0,T](x8 >= 0.84)   (or <= for a state that falls)
%   - a late level: the state stays within the band the perturbed run
%     keeps over the last fifth of the run
%       always[80,99](x8 >= 0.52 and x8 <= 0.71)
%   each threshold a hundredth of the state's range looser than the
%   perturbed run, so the perturbed set holds every formula (a solution
%   exists) while the reference set misses at least one (a draw that does
%   not is drawn again from the same generator). The search may move eight
%   rates, the four perturbed and four others, each over a factor of 10
%   either way of the reference. MODEL is the model32 build folder or
%   'model32'.
%
%   Each problem has the paramsearch problem fields and: seed, perturbed
%   (the perturbed parameter column, a known solution) and states.
%
%   The problems are fixed by the seeds: the benchmark (paramsearch_compare)
%   uses them as they are, and they do not change when the search does.
%
% See also PARAMSEARCH, PARAMSEARCH_COMPARE.
  if nargin < 2
    seeds = 101:110;
  end
  root = fileparts (fileparts (mfilename ('fullpath')));
  p = load (fullfile (root, 'examples', 'data', 'model32_params.txt'));
  x0 = load (fullfile (root, 'examples', 'data', 'model32_x0.txt'));
  nsteps = 100;
  problems = struct ([]);
  saved = rand ('state');
  restore = onCleanup (@() rand ('state', saved));
  for seed = seeds(:)'
    rand ('state', seed);
    problems = [problems, one_problem(model, p, x0, nsteps, seed)];
  end
end

function problem = one_problem (model, p, x0, nsteps, seed)
  for attempt = 1:100
    [~, order] = sort (rand (1, numel (p)));
    perturbed = order(1:4);
    free = sort (order(1:8));
    q = p;
    q(perturbed) = p(perturbed) .* exp ((2 * rand (numel (perturbed), 1) - 1) * log (4));
    [times, target] = trajectory (model, q, x0, nsteps);
    [~, reference] = trajectory (model, p, x0, nsteps);
    states = moved_states (target - reference, 3);
    if numel (states) < 3
      continue;
    end
    formulas = {};
    for s = states
      formulas = [formulas, described(target(s, :), times, s)];
    end
    problem = struct ('model', model, 'formulas', {formulas}, 'nsteps', nsteps, 'dt', 1, ...
                      'x0', x0, 'params', p, 'free', free, 'lower', p(free) / 10, ...
                      'upper', p(free) * 10, 'logic', 'stl', 'seed', seed, ...
                      'perturbed', q, 'states', states);
    if all (verdicts (problem, q) == 1) && any (verdicts (problem, p) ~= 1)
      return;
    end
  end
  error ('paramsearch_problems: seed %d gives no problem in 100 draws', seed);
end

% The two states that moved most (by at least 0.05) between the
% trajectories whose difference is CHANGE (states x samples), the second
% not moving as the first does or as its mirror (a conserved pair, x + y
% constant, says one thing twice).
function states = moved_states (change, count)
  [moved, order] = sort (max (abs (change), [], 2), 'descend');
  states = order(1);
  for s = order(2:end)'
    if moved(order == s) < 0.05 || numel (states) == count
      break;
    end
    c = arrayfun (@(t) corrcoef (change(t, :), change(s, :))(1, 2), states);
    if all (abs (c) < 0.95)
      states = [states, s];
    end
  end
  states = sort (states);
end

% The amplitude and the late level of one state's trajectory Y.
function formulas = described (y, times, s)
  slack = 0.01 * (max (y) - min (y));
  name = sprintf ('x%d', s);
  last = times(end);
  if max (y) - y(1) >= y(1) - min (y)
    [extreme, at] = max (y);
    amplitude = sprintf ('eventually[0,%d](%s >= %.4g)', min (last, times(at) + 5), name, ...
                         extreme - slack);
  else
    [extreme, at] = min (y);
    amplitude = sprintf ('eventually[0,%d](%s <= %.4g)', min (last, times(at) + 5), name, ...
                         extreme + slack);
  end
  late = y(times >= 80);
  level = sprintf ('always[80,%d](%s >= %.4g and %s <= %.4g)', last, name, min (late) - slack, ...
                   name, max (late) + slack);
  formulas = {amplitude, level};
end

function [times, y] = trajectory (model, params, x0, nsteps)
  [~, details] = trajverdict (params, x0, nsteps, {'always (x[1] >= 0 or not (x[1] >= 0))'}, 1, ...
                              struct ('quiet', true, 'logic', 'stl'));
  % The stl dialect's samples: times 0, 1, ..., each once.
  [times, first] = unique (details.times);
  y = details.trajectory(:, first);
end

function v = verdicts (problem, params)
  v = trajverdict (params, problem.x0, problem.nsteps, problem.formulas, problem.dt, ...
                   struct ('quiet', true, 'logic', 'stl'));
end
