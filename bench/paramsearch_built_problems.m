function problems = paramsearch_built_problems ()
% PARAMSEARCH_BUILT_PROBLEMS  The benchmark's search problems, on this tree's model32 build.
%
%   problems = paramsearch_built_problems ()
%
%   paramsearch_problems on build/octave/model32 of the source tree this
%   file is in, with mfiles/ (paramsearch) added to the path.
%
% See also PARAMSEARCH_PROBLEMS, PARAMSEARCH_COMPARE, PARAMSEARCH_COMPARE_SEEDS.
  root = fileparts (fileparts (mfilename ('fullpath')));
  addpath (fullfile (root, 'mfiles'));
  model = fullfile (root, 'build', 'octave', 'model32');
  addpath (model);
  problems = paramsearch_problems (model);
  rmpath (model);
end
