# Sources of dprs/, relative to kvx4ruletable/: implementation files and internal headers go into
# KVX4RULETABLE_SOURCES, headers a host may include into KVX4RULETABLE_PUBLIC_HEADERS.
list(APPEND KVX4RULETABLE_SOURCES
  dprs/dprseditor.cpp
  dprs/dprstableitemdelegate.cpp
  dprs/dprstablemanager.cpp
  dprs/dprstablemodels.cpp
  dprs/DprsTableEditor.ui
)
list(APPEND KVX4RULETABLE_PUBLIC_HEADERS
  dprs/dprseditor.h
  dprs/dprstableitemdelegate.h
  dprs/dprstablemanager.h
  dprs/dprstablemodels.h
  kvx4_dprstable.h
  kvx4_dprstablewidgets.h
)
