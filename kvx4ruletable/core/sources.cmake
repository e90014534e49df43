# Sources of core/, relative to kvx4ruletable/: implementation files and internal headers go into
# KVX4RULETABLE_SOURCES, headers a host may include into KVX4RULETABLE_PUBLIC_HEADERS.
list(APPEND KVX4RULETABLE_SOURCES
  core/ruletablemanager.cpp
  core/ruletablemanager_editing.cpp
  core/ruletablemanager_termtext.cpp
  core/ruletablemanager_rows.cpp
  core/rowundocommand.cpp
  core/ruletablemodel.cpp
  core/ruletablemodel_undo.cpp
  core/rulefilter.cpp
  core/leadruleconditionindex.cpp
  core/leadruleconditionindex.h
  core/valuetext.cpp
  core/valuetext.h
  core/delimitedtext.cpp
)
list(APPEND KVX4RULETABLE_PUBLIC_HEADERS
  core/ruletablemanager.h
  core/ruletablemodel.h
  core/rulefilter.h
  core/termdata.h
  core/rowstate.h
  core/rowundocommand.h
  core/kvx4_modules.h
  core/delimitedtext.h
)
