% The m-code that the build writes for a user's path or description gives
% back exactly its characters and runs none of them.
t = hostile_text ();
assert (t, ["inj'),system('touch X'),('" "\n" "% ''\" \\ ; [ ] ]"]);
assert (exist (fullfile (pwd (), 'X'), 'file') == 0, 'the text ran as code');
