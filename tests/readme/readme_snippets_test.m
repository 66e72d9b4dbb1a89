function readme_snippets_test (source_dir, build_dir)
  % Runs every Octave snippet of the README as a user would paste it, from a
  % fresh folder that is not the project's, with the project's paths filled
  % in. A snippet is a block of lines indented by four spaces. Shell
  % commands, CMake lines, the formula table and the layout are not Octave;
  % every other snippet must stand alone (its first line calls addpath) and
  % print no more than a screenful.
  text = fileread (fullfile (source_dir, 'README.md'));
  blocks = strsplit (text, "\n\n");
  not_octave = {'bash ', 'sudo ', 'build/', 'octave-cli ', 'add_model(', 'src/', '[', 'F{', 'G{', '('};
  ran = 0;
  for b = 1:numel (blocks)
    block = regexprep (blocks{b}, '^\n+', '');
    lines = strsplit (block, "\n");
    if (! all (strncmp (lines, '    ', 4)))
      continue;
    end
    lines = cellfun (@(l) l(5:end), lines, 'UniformOutput', false);
    if (any (cellfun (@(start) strncmp (lines{1}, start, numel (start)), not_octave)))
      continue;
    end
    assert (strncmp (lines{1}, 'addpath', 7), ...
            'README snippet "%s" does not stand alone: it must start with addpath', lines{1});
    code = strjoin (lines, "\n");
    code = strrep (code, '/path/to/project/build', build_dir);
    code = strrep (code, '/path/to/project', source_dir);
    printed = run_from_elsewhere (code);
    count = numel (strfind (printed, "\n"));
    assert (count <= 40, 'README snippet "%s" prints %d lines', lines{1}, count);
    ran++;
  end
  assert (ran >= 8, 'found only %d README snippets', ran);
  printf ('README: %d snippets ran from another folder\n', ran);
end

function printed = run_from_elsewhere (code)
  here = pwd ();
  saved = path ();
  elsewhere = tempname ();
  mkdir (elsewhere);
  unwind_protect
    cd (elsewhere);
    printed = evalc (code);
  unwind_protect_cleanup
    cd (here);
    path (saved);
    rmdir (elsewhere, 's');
  end_unwind_protect
end
