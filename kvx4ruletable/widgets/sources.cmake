# Sources of widgets/, relative to kvx4ruletable/: implementation files and internal headers go into
# KVX4RULETABLE_SOURCES, headers a host may include into KVX4RULETABLE_PUBLIC_HEADERS.
list(APPEND KVX4RULETABLE_SOURCES
  widgets/ruletablesortfilterproxymodel.cpp
  widgets/ruletableview.cpp
  widgets/ruletableitemdelegate.cpp
  widgets/celleditortable.cpp
  widgets/celleditortable.h
  widgets/lineedit.cpp
  widgets/listfilterforfilterabletable.cpp
  widgets/columnvaluecounts.cpp
  widgets/columnvaluecounts.h
  widgets/ListFilterForFilterableTableWidget.ui
)
list(APPEND KVX4RULETABLE_PUBLIC_HEADERS
  widgets/ruletablesortfilterproxymodel.h
  widgets/ruletableview.h
  widgets/ruletableitemdelegate.h
  widgets/lineedit.h
  widgets/listfilterforfilterabletable.h
)
