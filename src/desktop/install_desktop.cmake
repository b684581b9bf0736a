# Run by `cmake --install`: writes the desktop file for the prefix being installed to,
# which --prefix can change after configuring, and names the final folders, not the
# DESTDIR staging tree a package is put together in.
#
# Set before this runs: torvane_desktop_template, torvane_desktop_work (a folder in the
# build tree), torvane_bindir and torvane_datadir (as GNUInstallDirs gives them).

foreach(dir bindir datadir)
  if(IS_ABSOLUTE "${torvane_${dir}}")
    set(full_${dir} "${torvane_${dir}}")
  else()
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${torvane_${dir}}")
  endif()
endforeach()

# A desktop file's string values know the escapes \\ \s \n \t \r.
function(desktop_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REGEX REPLACE "^ " "\\\\s" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Exec is a command line: an argument holding a reserved character is quoted, with
# " ` $ \ escaped inside the quotes, and a literal % is %%; then the string escapes.
function(desktop_exec out program)
  if(program MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" program "${program}")
    set(program "\"${program}\"")
  endif()
  string(REPLACE "%" "%%" program "${program}")
  desktop_string(program "${program}")
  set(${out} "${program}" PARENT_SCOPE)
endfunction()

desktop_exec(TORVANE_DESKTOP_EXEC "${full_bindir}/torvane")
desktop_string(TORVANE_DESKTOP_PATH "${full_datadir}/torvane/data")
configure_file("${torvane_desktop_template}" "${torvane_desktop_work}/org.torvane.Torvane.desktop" @ONLY)
file(INSTALL DESTINATION "${full_datadir}/applications" TYPE FILE
     FILES "${torvane_desktop_work}/org.torvane.Torvane.desktop")
