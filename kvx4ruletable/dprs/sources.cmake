# Sources of dprs/, relative to kvx4ruletable/: implementation files and internal headers go into
# KVX4RULETABLE_SOURCES, headers a host may include into KVX4RULETABLE_PUBLIC_HEADERS.
list(APPEND KVX4RULETABLE_SOURCES
  dprs/dprstablemanager.cpp
  dprs/dprstablemodels.cpp
)
list(APPEND KVX4RULETABLE_PUBLIC_HEADERS
  dprs/dprstablemanager.h
  dprs/dprstablemodels.h
  kvx4_dprstable.h
  kvx4_dprstablewidgets.h
)
