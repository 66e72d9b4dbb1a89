function expect_search_error (call, text)
  % CALL must fail with a "paramsearch: " message that holds TEXT.
  try
    call ();
  catch err
    assert (strncmp (err.message, 'paramsearch: ', 13), err.message);
    assert (~isempty (strfind (err.message, text)), '"%s" lacks "%s"', err.message, text);
    return;
  end
  error ('no error raised; expected "%s"', text);
end
