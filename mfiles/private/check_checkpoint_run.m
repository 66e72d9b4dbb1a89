function check_checkpoint_run (run, key, file, who)
  % Refuses a search state that no search could have written, naming the
  % first field that is wrong: a resumed run would otherwise go on from it
  % silently. The sizes come from the problem and options of KEY.
  lambda = key.options.lambda;
  free = numel (key.problem.free);
  params = numel (key.problem.params);
  formulas = numel (key.problem.formulas);
  % The fields are those a new search starts with.
  template = empty_run ([], []);
  fields = fieldnames (template);
  damaged = @(what) error ('%s: the checkpoint %s is damaged: %s', who, file, what);
  if ~isstruct (run) || numel (run) ~= 1 || ~isequal (sort (fieldnames (run)), sort (fields))
    damaged (['run must be a struct with the fields ' strjoin(fields', ', ')]);
  end

  need (is_matrix (run.X, [lambda free]) && all (isfinite (run.X(:))), ...
        sprintf ('run.X must be %d x %d finite values', lambda, free), damaged);
  need (is_matrix (run.S, [lambda free]) && all (isfinite (run.S(:)) & run.S(:) > 0), ...
        sprintf ('run.S must be %d x %d finite values above 0', lambda, free), damaged);
  need (is_flag (run.evaluated), 'run.evaluated must be true or false', damaged);
  g = run.generation;
  need (is_count (g, 0, Inf), 'run.generation must be a whole number >= 0', damaged);
  need (is_count (run.evaluations, g * lambda, g * lambda), ...
        sprintf ('run.evaluations must be %d (generation %d x lambda %d)', g * lambda, g, lambda), damaged);
  need (g > 0 || ~run.evaluated, 'run.evaluated must be false at generation 0', damaged);

  % The last generation's ranking inputs: empty before the first one.
  if g == 0
    last = {'penalty', 'objective', 'verdicts', 'robustness', 'scales'};
    for k = 1:numel (last)
      need (isempty (run.(last{k})), sprintf ('run.%s must be empty at generation 0', last{k}), damaged);
    end
  else
    need (is_matrix (run.penalty, [1 lambda]) && all (isfinite (run.penalty) & run.penalty >= 0), ...
          sprintf ('run.penalty must be 1 x %d finite values >= 0', lambda), damaged);
    need (is_matrix (run.objective, [1 lambda]) && ~any (isnan (run.objective)), ...
          sprintf ('run.objective must be 1 x %d numbers (not NaN)', lambda), damaged);
    need (is_matrix (run.verdicts, [formulas lambda]) && all (ismember (run.verdicts(:), [-1 0 1])), ...
          sprintf ('run.verdicts must be %d x %d verdicts (-1, 0 or 1)', formulas, lambda), damaged);
    % Robustness and scales come with the dialects that grade formulas.
    graded = any (strcmp (key.problem.logic, {'sound', 'stl'}));
    need ((~graded && isempty (run.robustness)) || (graded && is_matrix (run.robustness, [formulas lambda])), ...
          sprintf ('run.robustness must be %d x %d numbers with a graded dialect, else empty', ...
                   formulas, lambda), damaged);
    need ((~graded && isempty (run.scales)) || (graded && is_matrix (run.scales, [formulas 1]) ...
                                                 && all (isfinite (run.scales) & run.scales > 0)), ...
          sprintf ('run.scales must be %d x 1 values above 0 with a graded dialect, else empty', formulas), ...
          damaged);
  end

  check_best (run.best, g, params, formulas, damaged);
  check_history (run.history, fieldnames (template.history), g, params, damaged);
  check_archive (run.feasibleSets, g, params, damaged);

  need (is_matrix (run.bestFeasibleObjective, [1 1]) && ~isnan (run.bestFeasibleObjective), ...
        'run.bestFeasibleObjective must be a number (Inf before a feasible set)', damaged);
  need (is_count (run.lastImprovement, 0, g), ...
        sprintf ('run.lastImprovement must be a whole number from 0 to %d', g), damaged);
  first = run.firstFeasibleGeneration;
  need (is_matrix (first, [1 1]) && (isnan (first) || is_count (first, 1, g)), ...
        sprintf ('run.firstFeasibleGeneration must be NaN or a whole number from 1 to %d', g), damaged);
  when = run.firstFeasibleSeconds;
  need (is_matrix (when, [1 1]) && (isnan (when) || (isfinite (when) && when >= 0)) ...
        && isnan (when) == isnan (first), ...
        'run.firstFeasibleSeconds must be seconds >= 0, NaN exactly when no set was feasible', damaged);
  need (is_matrix (run.seconds, [1 1]) && isfinite (run.seconds) && run.seconds >= 0, ...
        'run.seconds must be seconds >= 0', damaged);
end

function check_best (best, g, params, formulas, damaged)
  if g == 0
    need (isempty (best), 'run.best must be empty at generation 0', damaged);
    return;
  end
  fields = {'params'; 'verdicts'; 'robustness'; 'penalty'; 'objective'; 'generation'};
  need (isstruct (best) && numel (best) == 1 && isequal (sort (fieldnames (best)), sort (fields)), ...
        ['run.best must be a struct with the fields ' strjoin(fields', ', ')], damaged);
  need (is_matrix (best.params, [params 1]) && all (isfinite (best.params)), ...
        sprintf ('run.best.params must be %d x 1 finite values', params), damaged);
  need (is_matrix (best.verdicts, [1 formulas]) && all (ismember (best.verdicts, [-1 0 1])), ...
        sprintf ('run.best.verdicts must be 1 x %d verdicts (-1, 0 or 1)', formulas), damaged);
  need (isempty (best.robustness) || is_matrix (best.robustness, [1 formulas]), ...
        sprintf ('run.best.robustness must be empty or 1 x %d numbers', formulas), damaged);
  need (is_matrix (best.penalty, [1 1]) && isfinite (best.penalty) && best.penalty >= 0, ...
        'run.best.penalty must be a finite number >= 0', damaged);
  need (is_matrix (best.objective, [1 1]) && ~isnan (best.objective), ...
        'run.best.objective must be a number (not NaN)', damaged);
  need (is_count (best.generation, 1, g), ...
        sprintf ('run.best.generation must be a whole number from 1 to %d', g), damaged);
end

function check_history (history, fields, g, params, damaged)
  need (isstruct (history) && numel (history) == 1 && isequal (sort (fieldnames (history)), sort (fields)), ...
        ['run.history must be a struct with the fields ' strjoin(fields', ', ')], damaged);
  for k = 1:numel (fields)
    % One row per generation: a number, or the best set's parameters.
    width = 1;
    if strcmp (fields{k}, 'bestParams')
      width = params;
    end
    column = history.(fields{k});
    need ((g == 0 && isnumeric (column) && isempty (column)) ...
          || (is_matrix (column, [g width]) && ~any (isnan (column(:)))), ...
          sprintf ('run.history.%s must be %d x %d numbers (not NaN), one row per generation', ...
                   fields{k}, g, width), damaged);
  end
  need (isequal (history.generation, (1:g)') || (g == 0 && isempty (history.generation)), ...
        'run.history.generation must count 1, 2, ... up to run.generation', damaged);
end

function check_archive (archive, g, params, damaged)
  fields = {'params'; 'objective'; 'generation'};
  need (isstruct (archive) && numel (archive) == 1 && isequal (sort (fieldnames (archive)), sort (fields)), ...
        ['run.feasibleSets must be a struct with the fields ' strjoin(fields', ', ')], damaged);
  count = size (archive.objective, 2);
  need (is_matrix (archive.objective, [1 count]) && ~any (isnan (archive.objective)), ...
        'run.feasibleSets.objective must be one row of numbers (not NaN)', damaged);
  need ((count == 0 && isnumeric (archive.params) && isempty (archive.params)) ...
        || (is_matrix (archive.params, [params count]) && all (isfinite (archive.params(:)))), ...
        sprintf ('run.feasibleSets.params must be %d x %d finite values, one column per set', params, count), ...
        damaged);
  need ((count == 0 && isnumeric (archive.generation) && isempty (archive.generation)) ...
        || (is_matrix (archive.generation, [1 count]) && all (arrayfun (@(v) is_count (v, 1, g), archive.generation))), ...
        sprintf ('run.feasibleSets.generation must be 1 x %d whole numbers from 1 to %d', count, g), damaged);
end

function need (holds, what, damaged)
  if ~holds
    damaged (what);
  end
end

function yes = is_matrix (value, dims)
  yes = isnumeric (value) && isreal (value) && isa (value, 'double') && ndims (value) == 2 ...
        && isequal (size (value), dims);
end

function yes = is_flag (value)
  yes = (islogical (value) || isnumeric (value)) && numel (value) == 1 && (value == 0 || value == 1);
end

function yes = is_count (value, least, most)
  yes = is_matrix (value, [1 1]) && isfinite (value) && value == round (value) ...
        && value >= least && value <= most;
end
