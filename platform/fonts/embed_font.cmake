# Turns a Hershey font file (.jhf) into C++ source that defines the font as one
# byte array, so that the program carries its fonts and reads no font file.
#
#   cmake -DINPUT=rowmans.jhf -DOUTPUT=small_font.cpp -DSYMBOL=small_font_data
#         -DFONT_NUMBER=2 [-DREPLACE_CHAR=47 -DREPLACE_GLYPH=I[WFM[] -P embed_font.cmake
#
# REPLACE_CHAR and REPLACE_GLYPH give one character a glyph of our own, in
# the .jhf notation: left and right edge, then the points.
#
# Layout of the array (every coordinate byte is the value plus 82, 'R', as in
# the .jhf files; a pen-up is the pair 32, 82):
#   0-3    'V' 'T' 'F' 'N'
#   4      font number
#   5      first character code (32)
#   6      number of glyphs (95: printable ASCII)
#   7      y of the capitals' top
#   8      y of the baseline
#   9      0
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

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
set(pos 0)

# Reads the byte at pos into byte and moves on.
macro(next_byte)
  if(pos GREATER_EQUAL hex_length)
    message(FATAL_ERROR "${INPUT}: ends in the middle of glyph ${glyph}")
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

set(records "")
set(offsets "")
math(EXPR offset "10 + 2 * ${GLYPH_COUNT}")
set(cap_top "")
set(baseline "")

foreach(glyph RANGE 1 ${GLYPH_COUNT})
  # Five characters of glyph number, three of point count (left and right
  # edge count as one point), all possibly padded with blanks.
  next_data_byte()
  foreach(i RANGE 1 4)
    next_byte()
  endforeach()
  set(count 0)
  foreach(i RANGE 1 3)
    next_byte()
    if(byte GREATER_EQUAL 48 AND byte LESS_EQUAL 57)
      math(EXPR count "${count} * 10 + ${byte} - 48")
    elseif(NOT byte EQUAL 32)
      message(FATAL_ERROR "${INPUT}: bad point count in glyph ${glyph}")
    endif()
  endforeach()
  math(EXPR points "${count} - 1")
  if(points LESS 0 OR points GREATER 255)
    message(FATAL_ERROR "${INPUT}: glyph ${glyph} has ${count} points")
  endif()

  # The glyph's own bytes: left edge, right edge, then the points.
  set(body "")
  set(i 0)
  while(i LESS count)
    math(EXPR i "${i} + 1")
    next_data_byte()
    set(x ${byte})
    next_data_byte()
    list(APPEND body ${x} ${byte})
  endwhile()
  math(EXPR code "${FIRST_CHAR} + ${glyph} - 1")
  if(DEFINED REPLACE_CHAR AND code EQUAL REPLACE_CHAR)
    string(HEX "${REPLACE_GLYPH}" replacement)
    string(LENGTH "${replacement}" replacement_length)
    set(body "")
    set(i 0)
    while(i LESS replacement_length)
      string(SUBSTRING "${replacement}" ${i} 2 byte_hex)
      math(EXPR byte "0x${byte_hex}")
      list(APPEND body ${byte})
      math(EXPR i "${i} + 2")
    endwhile()
    list(LENGTH body body_length)
    math(EXPR points "${body_length} / 2 - 1")
    math(EXPR odd "${body_length} % 2")
    if(points LESS 0 OR points GREATER 255 OR odd)
      message(FATAL_ERROR "REPLACE_GLYPH: not a glyph: ${REPLACE_GLYPH}")
    endif()
  endif()

  list(GET body 0 left)
  list(GET body 1 right)
  set(record "${left},${right},${points},")
  # The letter H gives the height of the capitals and the baseline.
  set(i 2)
  math(EXPR last "2 * ${points}")
  while(i LESS_EQUAL last)
    list(GET body ${i} x)
    math(EXPR i "${i} + 1")
    list(GET body ${i} y)
    math(EXPR i "${i} + 1")
    string(APPEND record "${x},${y},")
    if(code EQUAL 72 AND NOT x EQUAL PEN_UP)
      if(cap_top STREQUAL "" OR y LESS cap_top)
        set(cap_top ${y})
      endif()
      if(baseline STREQUAL "" OR y GREATER baseline)
        set(baseline ${y})
      endif()
    endif()
  endwhile()
  math(EXPR low "${offset} % 256")
  math(EXPR high "${offset} / 256")
  string(APPEND offsets "${low},${high},")
  string(APPEND records "${record}\n")
  math(EXPR offset "${offset} + 3 + 2 * ${points}")
endforeach()

if(cap_top STREQUAL "")
  message(FATAL_ERROR "${INPUT}: no letter H to measure the capitals")
endif()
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
  "86,84,70,78,${FONT_NUMBER},${FIRST_CHAR},${GLYPH_COUNT},${cap_top},${baseline},0,\n"
  "${offsets}\n"
  "${records}"
  "};\n\n"
  "} // namespace vantorel\n")
