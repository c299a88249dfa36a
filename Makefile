# The two commands of the README: `make play` and `make test`.
# CURBSIDE_WERROR=ON turns warnings into errors (CI does); ARGS goes to the
# program under `make play`, e.g. make play ARGS="play --headless --script s.json".
JOBS ?= $(shell nproc)
ARGS ?=
# `make fuzz` runs every fuzz target for FUZZ_RUNS inputs or FUZZ_SECONDS each,
# whichever ends first, e.g. make fuzz FUZZ_RUNS=100000000 FUZZ_SECONDS=600.
FUZZ_RUNS ?= 4000
FUZZ_SECONDS ?= 50

.PHONY: deps build play test bench idle-cpu asan tsan fuzz clean

deps:
	@bash scripts/install-deps

build: deps
	cmake --preset release -DCURBSIDE_WERROR=$${CURBSIDE_WERROR:-OFF} >/dev/null
	cmake --build --preset release -j $(JOBS)

play: build
	./build/bin/curbside $(ARGS)

test: build
	SDL_AUDIODRIVER=dummy bash scripts/with-display ctest --preset release -j $(JOBS)

bench: build
	./build/bin/curbside_bench --benchmark_counters_tabular=true

# The idle windowed game's share of a core on each of IDLE_LEVELS (median of
# three 10 s windows each, under xvfb-run when there is no display), e.g.
# make idle-cpu IDLE_LEVELS="1 12 30".
IDLE_LEVELS ?= 1 30
idle-cpu: build
	@for level in $(IDLE_LEVELS); do bash scripts/idle-cpu --level $$level || exit 1; done

asan: deps
	cmake --preset asan -DCURBSIDE_WERROR=$${CURBSIDE_WERROR:-OFF} >/dev/null
	cmake --build --preset asan -j $(JOBS)
	SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  bash scripts/with-display ctest --preset asan -j $(JOBS) -E 'Desktop|SdlAudio'
	SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 bash scripts/with-display ctest --preset asan -j $(JOBS) -R 'Desktop|SdlAudio'

# Only the tests that start threads, under ThreadSanitizer (see CMakeLists.txt).
tsan: deps
	cmake --preset tsan -DCURBSIDE_WERROR=$${CURBSIDE_WERROR:-OFF} >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/fuzz-smoke $(FUZZ_RUNS) $(FUZZ_SECONDS)

clean:
	rm -rf build build-debug build-asan build-tsan build-fuzz
