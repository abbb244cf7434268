pv_bench(bench_ptl ptl_bench.cpp DEPENDS pv_page_commands)
