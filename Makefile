# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: deps build play test bench asan fuzz clean

deps:
	@bash scripts/install-deps

build: deps
	cmake --preset release -DCURBSIDE_WERROR=$${CURBSIDE_WERROR:-OFF} >/dev/null
	cmake --build --preset release -j $(JOBS)

play: build
	./build/bin/curbside

test: build
	ctest --preset release -j $(JOBS)

bench: build
	./build/bin/curbside_bench --benchmark_counters_tabular=true

asan: deps
	cmake --preset asan -DCURBSIDE_WERROR=$${CURBSIDE_WERROR:-OFF} >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

clean:
	rm -rf build build-debug build-asan build-fuzz
