pv_bench(bench_imageeditor_tools imageeditor_tools_bench.cpp DEPENDS pv_imageeditor LIBS PkgConfig::GM Qt6::Gui)
