# Sources of soldering/, relative to kvx4ruletable/: implementation files and internal headers go into
# KVX4RULETABLE_SOURCES, headers a host may include into KVX4RULETABLE_PUBLIC_HEADERS.
list(APPEND KVX4RULETABLE_SOURCES
  soldering/solderingmanager.cpp
  soldering/solderingpermittedoptions.cpp
  soldering/solderingtablemodel.cpp
  soldering/solderingitemdelegate.cpp
  soldering/solderingeditor.cpp
  soldering/SolderingEditor.ui
)
list(APPEND KVX4RULETABLE_PUBLIC_HEADERS
  soldering/solderingmanager.h
  soldering/solderingpermittedoptions.h
  soldering/solderingtablemodel.h
  soldering/solderingitemdelegate.h
  soldering/solderingeditor.h
  kvx4_soldering.h
  kvx4_solderingwidgets.h
)
