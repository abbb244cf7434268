pv_bench(bench_thumbs thumb_library_bench.cpp DEPENDS pv_library LIBS Qt6::Gui)
