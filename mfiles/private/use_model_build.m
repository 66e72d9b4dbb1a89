function [restore, folder] = use_model_build (model, who)
  % Puts the plug-ins of one model build first on the path until RESTORE is
  % cleared, so that trajverdict and trajverdict_batch are this model's even
  % when another build is on the user's path. MODEL is a build folder (for
  % example build/octave/model32) or a model name looked up in this
  % project's build folder. penrank and blendstep are taken from the
  % operators folder beside the build when there is one, trajformula from
  % the formula folder beside it.
  folder = model_folder (model, who);
  saved = path ();
  restore = onCleanup (@() restore_path (saved));
  operators = fullfile (fileparts (folder), 'operators');
  if exist (operators, 'dir') == 7
    addpath (operators);
  end
  % trajformula reads the stl dialect's formulas for the pictures.
  formula = fullfile (fileparts (folder), 'formula');
  if exist (formula, 'dir') == 7
    addpath (formula);
  end
  addpath (folder);
  forget_plugins ();
  for name = {'trajverdict', 'trajverdict_batch'}
    found = which (name{1});
    if isempty (found) || ~strcmp (canonical_folder (fileparts (found)), folder)
      error ('%s: problem.model: %s holds no %s plug-in (the path finds ''%s''); build it first', ...
             who, folder, name{1}, found);
    end
  end
  for name = {'penrank', 'blendstep'}
    if isempty (which (name{1}))
      error ('%s: %s is not on the path and not in %s', who, name{1}, operators);
    end
  end
end

function folder = model_folder (model, who)
  if ~ischar (model) || isempty (model) || size (model, 1) ~= 1
    error ('%s: problem.model must be a build folder or a model name (text)', who);
  end
  project = fileparts (fileparts (fileparts (mfilename ('fullpath'))));
  if exist ('OCTAVE_VERSION', 'builtin') > 0
    host = 'octave';
  else
    host = 'matlab';
  end
  candidates = {model, fullfile(project, 'build', host, model)};
  for k = 1:numel (candidates)
    if exist (candidates{k}, 'dir') == 7
      folder = canonical_folder (candidates{k});
      return;
    end
  end
  error ('%s: problem.model ''%s'' is neither a folder nor a model built in %s', ...
         who, model, fullfile (project, 'build', host));
end

% The folder's absolute name without links or '..', so that it compares
% equal to the folder the path finds a plug-in in.
function folder = canonical_folder (folder)
  if exist ('OCTAVE_VERSION', 'builtin') > 0
    folder = canonicalize_file_name (folder);
  else
    folder = char (java.io.File (folder).getCanonicalPath ());
  end
end

function restore_path (saved)
  path (saved);
  forget_plugins ();
end

% A plug-in stays loaded under its name after the path changes; clearing it
% makes the next call load the one the path now finds first.
function forget_plugins ()
  clear ('trajverdict', 'trajverdict_batch');
end
