pv_bench(bench_ftp ftp_bench.cpp DEPENDS plat_net)
target_compile_definitions(bench_ftp PRIVATE PV_TEST_SERVERS="${PROJECT_SOURCE_DIR}/tests/servers")
