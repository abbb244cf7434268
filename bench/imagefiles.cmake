pv_bench(bench_imagefiles imagefiles_gif_bench.cpp DEPENDS pv_imagefiles LIBS gif)
