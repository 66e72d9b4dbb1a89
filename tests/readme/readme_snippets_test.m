function readme_snippets_test (source_dir, build_dir)
  % Runs every Octave snippet of the README as a user would paste it, from a
  % fresh folder that is not the project's, with the project's paths filled
  % in. A snippet is a block of lines indented by four spaces whose first
  % line calls addpath.
  text = fileread (fullfile (source_dir, 'README.md'));
  blocks = strsplit (text, "\n\n");
  ran = 0;
  for b = 1:numel (blocks)
    block = regexprep (blocks{b}, '^\n+', '');
    lines = strsplit (block, "\n");
    if (! all (strncmp (lines, '    ', 4)) || ! strncmp (lines{1}, '    addpath', 11))
      continue;
    end
    code = strjoin (cellfun (@(l) l(5:end), lines, 'UniformOutput', false), "\n");
    code = strrep (code, '/path/to/project/build', build_dir);
    code = strrep (code, '/path/to/project', source_dir);
    run_from_elsewhere (code);
    ran++;
  end
  assert (ran >= 2, 'found %d README snippets', ran);
  printf ('README: %d snippets ran from another folder\n', ran);
end

function run_from_elsewhere (code)
  here = pwd ();
  saved = path ();
  elsewhere = tempname ();
  mkdir (elsewhere);
  unwind_protect
    cd (elsewhere);
    evalc (code);
  unwind_protect_cleanup
    cd (here);
    path (saved);
    rmdir (elsewhere, 's');
  end_unwind_protect
end
