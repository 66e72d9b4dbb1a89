# A model whose folder, file and names hold what has broken generated C++,
# m-code and CMake lists: quotes, backslashes, comment ends, trigraphs,
# brackets, shell substitutions, backquotes and non-ASCII text. Its names
# are in hostile_names.xml; its folder and file are made here. A path
# cannot hold '/' (so no "*/" or "??/"), and a backslash, a ';' or a line
# break cannot stand in one CMake builds from (it reads a backslash as '/',
# and its lists and build files split at the others): those are tried in
# the names only. The copy is made without
# configure_file, which would list the path in CMake's own dependency file.
# hostile_names_test.m and hostile_names_test.cpp check what comes back.
set(HOSTILE_FOLDER_NAME "dir 'q' \"dq\" * ?? $(touch hostile_ran) `touch hostile_ran` [b] é")
set(HOSTILE_FILE_NAME "m 'q' \"dq\" * ?? $(touch hostile_ran) `touch hostile_ran` [b] é.xml")
set(hostile_root ${CMAKE_BINARY_DIR}/tests/hostile)
set(hostile_file "${hostile_root}/${HOSTILE_FOLDER_NAME}/${HOSTILE_FILE_NAME}")
file(MAKE_DIRECTORY "${hostile_root}/${HOSTILE_FOLDER_NAME}")
file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/hostile_names.xml "${hostile_file}" ONLY_IF_DIFFERENT)
add_model(NAME sbml_hostile_names SBML "${hostile_file}")
set_property(GLOBAL APPEND PROPERTY SBML_SAMPLE_MODELS sbml_hostile_names)

# What the Octave test expects, as m-code no text can break: the file's
# name, and the folders where an injected command would have left its mark.
m_char_codes(hostile_file_codes "${HOSTILE_FILE_NAME}")
m_char_codes(hostile_folder_codes "${hostile_root}/${HOSTILE_FOLDER_NAME}")
m_char_codes(hostile_build_codes "${CMAKE_BINARY_DIR}")
m_char_codes(hostile_models_codes "${CMAKE_CURRENT_BINARY_DIR}")
m_char_codes(hostile_runner_codes "${CMAKE_BINARY_DIR}/tools/trajverdict-run-sbml_hostile_names")
file(WRITE ${hostile_root}/hostile_expected.m
     "function h = hostile_expected ()\n"
     "  h.file = ${hostile_file_codes};\n"
     "  h.folder = ${hostile_folder_codes};\n"
     "  h.watched = {${hostile_build_codes}, ${hostile_models_codes}, ${hostile_folder_codes}};\n"
     "  h.runner = ${hostile_runner_codes};\n"
     "end\n")
