function plot_save_png (fig, file, who)
  % Stands in for the PNG writer where a test reads what a picture says:
  % writes the title of every axes of FIG to FILE, one text per line.
  titles = get (findall (fig, 'type', 'axes'), 'title');
  if iscell (titles)
    titles = [titles{:}];
  end
  texts = get (titles, 'string');
  if ~iscell (texts)
    texts = {texts};
  end
  id = fopen (file, 'w');
  fprintf (id, '%s\n', texts{:});
  fclose (id);
end
