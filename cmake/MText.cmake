# Texts from users (paths, file names, descriptions) as generated m-code
# holds them, so that no quote, line break or other byte of theirs can end a
# string or a comment and become code.

# An m-code expression whose value is exactly `text`: char ([...]) of its
# bytes, which no character of the text can break.
function(m_char_codes out text)
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" length)
  set(codes "")
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${hex}" ${at} 2 byte)
    math(EXPR value "0x${byte}")
    string(APPEND codes " ${value}")
    math(EXPR at "${at} + 2")
  endwhile()
  set(${out} "char ([${codes}])" PARENT_SCOPE)
endfunction()

# `text` on one comment line: line breaks become spaces.
function(m_comment_text out text)
  string(REGEX REPLACE "[\r\n]" " " text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
