pv_bench(bench_imageeditor imageeditor_bench.cpp DEPENDS pv_imageeditor LIBS Qt6::Gui)
