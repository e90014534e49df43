# Sources of dprs/, relative to kvx4ruletable/: implementation files and internal headers go into
# KVX4RULETABLE_SOURCES, headers a host may include into KVX4RULETABLE_PUBLIC_HEADERS.
list(APPEND KVX4RULETABLE_SOURCES
)
list(APPEND KVX4RULETABLE_PUBLIC_HEADERS
)
