# The two everyday commands: `make run` starts Parvelle, `make test` builds
# and runs every test. Both install what they need first.
BUILD      ?= build
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 20
# An input that takes longer than this many seconds is reported as a hang.
FUZZ_TIMEOUT ?= 10

.PHONY: all deps configure build run test bench fuzz clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/parvelle

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b || exit 1; done

# Each target runs FUZZ_SECONDS; the first sanitizer report or crash stops
# the run and shows the end of that target's log.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DPV_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for f in $(FUZZ_BUILD)/bin/fuzz_*; do \
	  name=$$(basename $$f); seeds=fuzz/corpus/$${name#fuzz_}; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$name"; \
	  ASAN_OPTIONS=halt_on_error=1:abort_on_error=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  $$f -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -rss_limit_mb=2048 $(FUZZ_BUILD)/corpus/$$name \
	    $$( [ -d $$seeds ] && echo $$seeds ) > $(FUZZ_BUILD)/$$name.log 2>&1 \
	    || { tail -n 40 $(FUZZ_BUILD)/$$name.log; exit 1; }; \
	  grep -E "^Done" $(FUZZ_BUILD)/$$name.log || tail -n 1 $(FUZZ_BUILD)/$$name.log; \
	done

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
