function expect_errors (cases, who)
  % Every row of CASES, {call, text}, must fail with a message that starts
  % with "WHO" (the function's name, or the start of it) and holds TEXT.
  for k = 1:size (cases, 1)
    try
      cases{k, 1} ();
    catch err
      assert (strncmp (err.message, who, numel (who)), 'case %d names no function: %s', k, err.message);
      assert (~isempty (strfind (err.message, cases{k, 2})), 'case %d: "%s" lacks "%s"', k, ...
              err.message, cases{k, 2});
      continue;
    end
    error ('case %d: no error raised; expected "%s"', k, cases{k, 2});
  end
end
