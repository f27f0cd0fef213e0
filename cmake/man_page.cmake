# Writes a manual page from a program's own --help texts, so that the page and the program never
# disagree. Run with cmake -DPROGRAM=... -DNAME=... -DSUMMARY=... -DVERSION=... -DOUTPUT=... -P man_page.cmake;
# with -DVERBS=ON every line of the overview that starts with two spaces names a verb, whose
# "PROGRAM VERB --help" becomes a section of its own.

function(run_help out)
  execute_process(COMMAND ${PROGRAM} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${ARGN} --help failed (${code})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Plain text as troff shows it unchanged: no escapes, no requests at the start of a line.
function(as_troff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

run_help(overview)
as_troff(overview_troff "${overview}")
as_troff(summary_troff "${SUMMARY}")
string(TOUPPER "${NAME}" title)
set(page ".TH ${title} 1 \"\" \"${NAME} ${VERSION}\" \"Korvel View\"\n")
string(APPEND page ".SH NAME\n${NAME} \\- ${summary_troff}\n")
string(APPEND page ".SH SYNOPSIS AND OPTIONS\n.nf\n${overview_troff}.fi\n")

if(VERBS)
  string(REPLACE "\n" ";" lines "${overview}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^  ([a-z]+) ")
      set(verb ${CMAKE_MATCH_1})
      run_help(verb_help ${verb})
      as_troff(verb_troff "${verb_help}")
      string(TOUPPER "${verb}" verb_title)
      string(APPEND page ".SH ${title} ${verb_title}\n.nf\n${verb_troff}.fi\n")
    endif()
  endforeach()
endif()

string(APPEND page ".SH VERSION\n${VERSION}\n")
string(APPEND page ".SH SEE ALSO\n${SEE_ALSO}\n")
file(WRITE "${OUTPUT}" "${page}")
