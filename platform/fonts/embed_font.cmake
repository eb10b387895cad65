# Turns a Hershey font file (.jhf) into C++ source that defines the font as one
# byte array, so that the program carries its fonts and reads no font file.
#
#   cmake -DINPUT=rowmans.jhf -DOUTPUT=small_font.cpp -DSYMBOL=small_font_data
#         -DFONT_NUMBER=2 [-DOWN_GLYPHS=small_own.jhf] -P embed_font.cmake
#
# OWN_GLYPHS names a file of glyphs of our own, in the notation of the .jhf
# files but with the character code in place of the glyph number; each
# replaces the glyph of INPUT for its character.
#
# The text box of a font runs from the top of the capitals (the letter H) to
# the bottom of the descenders (the lowest point of g, p and y). A glyph of
# the file that reaches above or below the box, such as a bracket, is
# squeezed vertically into it, so that all text stays inside its box. Own
# glyphs are taken as they are.
#
# Layout of the array (every coordinate byte is the value plus 82, 'R', as in
# the .jhf files; a pen-up is the pair 32, 82):
#   0-3    'V' 'T' 'F' 'N'
#   4      font number
#   5      first character code (32)
#   6      number of glyphs (95: printable ASCII)
#   7      y of the capitals' top, the top of the text box
#   8      y of the baseline
#   9      y of the descenders' bottom, the bottom of the text box
#   10...  one little-endian 16-bit offset per glyph, from the array's start
#   then   per glyph: left edge, right edge, number of points n, n x/y pairs
cmake_minimum_required(VERSION 3.20)

foreach(var INPUT OUTPUT SYMBOL FONT_NUMBER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_font.cmake: ${var} is not set")
  endif()
endforeach()

set(FIRST_CHAR 32)
set(GLYPH_COUNT 95)
set(PEN_UP 32)
set(ORIGIN 82)

# The bytes of the file being read, as hex digits, and the reading position.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
set(pos 0)
set(reading "${INPUT}")

# Reads the byte at pos into byte and moves on.
macro(next_byte)
  if(pos GREATER_EQUAL hex_length)
    message(FATAL_ERROR "${reading}: ends in the middle of a glyph")
  endif()
  string(SUBSTRING "${hex}" ${pos} 2 byte_hex)
  math(EXPR byte "0x${byte_hex}")
  math(EXPR pos "${pos} + 2")
endmacro()

# Like next_byte, but steps over line breaks: long glyphs may be continued on
# the next line.
macro(next_data_byte)
  next_byte()
  while(byte EQUAL 10 OR byte EQUAL 13)
    next_byte()
  endwhile()
endmacro()

# Lowest and highest y of the points in the list body (edges first), into
# y_low and y_high; both empty for a glyph without points.
function(y_range body)
  set(low "")
  set(high "")
  list(LENGTH body length)
  set(i 2)
  while(i LESS length)
    list(GET body ${i} x)
    math(EXPR j "${i} + 1")
    list(GET body ${j} y)
    if(NOT x EQUAL PEN_UP)
      if(low STREQUAL "" OR y LESS low)
        set(low ${y})
      endif()
      if(high STREQUAL "" OR y GREATER high)
        set(high ${y})
      endif()
    endif()
    math(EXPR i "${i} + 2")
  endwhile()
  set(y_low "${low}" PARENT_SCOPE)
  set(y_high "${high}" PARENT_SCOPE)
endfunction()

# Reads the glyph at pos: its number (or code) into number and its bytes,
# left and right edge and then the points, into the list body.
macro(read_glyph)
  # Five characters of glyph number, three of point count (left and right
  # edge count as one point), all possibly padded with blanks.
  set(number 0)
  next_data_byte()
  foreach(i RANGE 1 5)
    if(i GREATER 1)
      next_byte()
    endif()
    if(byte GREATER_EQUAL 48 AND byte LESS_EQUAL 57)
      math(EXPR number "${number} * 10 + ${byte} - 48")
    endif()
  endforeach()
  set(count 0)
  foreach(i RANGE 1 3)
    next_byte()
    if(byte GREATER_EQUAL 48 AND byte LESS_EQUAL 57)
      math(EXPR count "${count} * 10 + ${byte} - 48")
    elseif(NOT byte EQUAL 32)
      message(FATAL_ERROR "${reading}: bad point count in glyph ${number}")
    endif()
  endforeach()
  if(count LESS 1 OR count GREATER 256)
    message(FATAL_ERROR "${reading}: glyph ${number} has ${count} points")
  endif()
  set(body "")
  set(i 0)
  while(i LESS count)
    math(EXPR i "${i} + 1")
    next_data_byte()
    set(x ${byte})
    next_data_byte()
    list(APPEND body ${x} ${byte})
  endwhile()
endmacro()

# First pass: every glyph's bytes, as the list body_<code>.
foreach(glyph RANGE 1 ${GLYPH_COUNT})
  read_glyph()
  math(EXPR code "${FIRST_CHAR} + ${glyph} - 1")
  set(body_${code} ${body})
endforeach()

set(own_codes "")
if(DEFINED OWN_GLYPHS)
  file(READ "${OWN_GLYPHS}" hex HEX)
  set(pos 0)
  set(reading "${OWN_GLYPHS}")
  # Trailing line breaks end the file.
  string(REGEX REPLACE "(0a|0d)+$" "" hex "${hex}")
  string(LENGTH "${hex}" hex_length)
  while(pos LESS hex_length)
    read_glyph()
    math(EXPR end_char "${FIRST_CHAR} + ${GLYPH_COUNT}")
    if(number LESS FIRST_CHAR OR number GREATER_EQUAL end_char)
      message(FATAL_ERROR "${reading}: ${number} is not a printable character")
    endif()
    set(body_${number} ${body})
    list(APPEND own_codes ${number})
  endwhile()
endif()

# The text box: H gives the capitals' top and the baseline; g, p and y the
# descenders' bottom.
y_range("${body_72}")
set(cap_top ${y_low})
set(baseline ${y_high})
set(descender "")
foreach(code 103 112 121)
  y_range("${body_${code}}")
  if(descender STREQUAL "" OR y_high GREATER descender)
    set(descender ${y_high})
  endif()
endforeach()
if(cap_top STREQUAL "" OR descender STREQUAL "" OR NOT descender GREATER baseline)
  message(FATAL_ERROR "${INPUT}: no letters H, g, p, y to measure the text box")
endif()

# Second pass: the records, with glyphs that leave the box squeezed into it.
set(records "")
set(offsets "")
math(EXPR offset "10 + 2 * ${GLYPH_COUNT}")
foreach(glyph RANGE 1 ${GLYPH_COUNT})
  math(EXPR code "${FIRST_CHAR} + ${glyph} - 1")
  set(body ${body_${code}})
  y_range("${body}")
  set(squeeze FALSE)
  if(NOT y_low STREQUAL "" AND NOT code IN_LIST own_codes)
    if(y_low LESS cap_top OR y_high GREATER descender)
      set(squeeze TRUE)
      set(new_low ${y_low})
      if(new_low LESS cap_top)
        set(new_low ${cap_top})
      endif()
      set(new_high ${y_high})
      if(new_high GREATER descender)
        set(new_high ${descender})
      endif()
      math(EXPR old_span "${y_high} - ${y_low}")
      math(EXPR new_span "${new_high} - ${new_low}")
    endif()
  endif()

  list(LENGTH body body_length)
  math(EXPR points "${body_length} / 2 - 1")
  list(GET body 0 left)
  list(GET body 1 right)
  set(record "${left},${right},${points},")
  set(i 2)
  while(i LESS body_length)
    list(GET body ${i} x)
    math(EXPR j "${i} + 1")
    list(GET body ${j} y)
    if(squeeze AND NOT x EQUAL PEN_UP)
      # y moved from the old span onto the new one, to the nearest unit.
      math(EXPR y "${new_low} + (2 * (${y} - ${y_low}) * ${new_span} + ${old_span}) / (2 * ${old_span})")
    endif()
    string(APPEND record "${x},${y},")
    math(EXPR i "${i} + 2")
  endwhile()
  math(EXPR low "${offset} % 256")
  math(EXPR high "${offset} / 256")
  string(APPEND offsets "${low},${high},")
  string(APPEND records "${record}\n")
  math(EXPR offset "${offset} + 3 + 2 * ${points}")
endforeach()

if(offset GREATER 65535)
  message(FATAL_ERROR "${INPUT}: too large for 16-bit offsets")
endif()

get_filename_component(source_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
  "// Generated from ${source_name} by embed_font.cmake; do not edit.\n"
  "// Hershey font data: see NOTICE.\n"
  "#include \"platform/graphics.h\"\n\n"
  "namespace vantorel {\n\n"
  "const unsigned char ${SYMBOL}[] = {\n"
  "86,84,70,78,${FONT_NUMBER},${FIRST_CHAR},${GLYPH_COUNT},${cap_top},${baseline},${descender},\n"
  "${offsets}\n"
  "${records}"
  "};\n\n"
  "} // namespace vantorel\n")
