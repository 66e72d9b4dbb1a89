function s = merge_fields (s, changes)
  % S with every field of CHANGES set to its value there.
  for name = fieldnames (changes)'
    s.(name{1}) = changes.(name{1});
  end
end
