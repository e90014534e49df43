# Sources of classification/, relative to kvx4ruletable/: implementation files and internal headers go into
# KVX4RULETABLE_SOURCES, headers a host may include into KVX4RULETABLE_PUBLIC_HEADERS.
list(APPEND KVX4RULETABLE_SOURCES
  classification/cmpclasseditor.cpp
  classification/cmpclassitemdelegate.cpp
  classification/cmpclassmanager.cpp
  classification/cmpclasstablemodel.cpp
  classification/cmppermittedoptions.cpp
  classification/CmpClassEditor.ui
)
list(APPEND KVX4RULETABLE_PUBLIC_HEADERS
  classification/cmpclasseditor.h
  classification/cmpclassitemdelegate.h
  classification/cmpclassmanager.h
  classification/cmpclasstablemodel.h
  classification/cmppermittedoptions.h
)
