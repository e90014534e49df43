# Sources of frame/, relative to kvx4ruletable/: implementation files and internal headers go into
# KVX4RULETABLE_SOURCES, headers a host may include into KVX4RULETABLE_PUBLIC_HEADERS.
list(APPEND KVX4RULETABLE_SOURCES
  frame/ruletableeditor.cpp
  frame/editorbehaviour.cpp
  frame/error_reports.cpp
  frame/ploxqmessagebox.cpp
  frame/suppliermodels.cpp
  frame/editoractions.cpp
  frame/tabletransfer.cpp
  frame/updatesoff.h
)
list(APPEND KVX4RULETABLE_PUBLIC_HEADERS
  frame/ruletableeditor.h
  frame/editorbehaviour.h
  frame/error_reports.h
  frame/ploxqmessagebox.h
  frame/suppliermodels.h
  frame/editoractions.h
  frame/tabletransfer.h
)
