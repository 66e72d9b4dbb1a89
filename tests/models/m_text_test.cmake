# cmake -DOUT=<folder> -P m_text_test.cmake
# Writes hostile_text.m, whose m-code comes from MText.cmake's helpers for a
# text with quotes, a line break, a comment sign and a command, so that the
# Octave test can check that the code gives back exactly the text and runs
# nothing.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/MText.cmake)
set(text "inj'),system('touch X'),('\n% ''\" \\ ; [ ] ]")
m_char_codes(codes "${text}")
m_comment_text(comment "${text}")
file(WRITE "${OUT}/hostile_text.m" "function t = hostile_text ()\n  % ${comment}\n  t = ${codes};\nend\n")
