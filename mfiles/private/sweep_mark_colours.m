function [reference, search] = sweep_mark_colours ()
  % Fill colours of the marks on sweep pictures: the reference set's
  % diamond and the circles of the searches' best sets.
  reference = [1 0.9 0.2];
  search = [1 0.3 0.3];
end
