# Quorel: make run | make test | make bench | make tsan | make fuzz [FUZZ_SECONDS=N]
SHELL := /bin/bash
JOBS ?= $(shell nproc)
export CCACHE_DIR ?= $(HOME)/.cache/quorel-ccache
# A clone in any folder reuses the objects another clone compiled (see cmake/QuorelOptions.cmake).
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= true
export CCACHE_MAXSIZE ?= 20G

RELEASE := build/release
ASAN := build/asan
TSAN := build/tsan
FUZZ := build/fuzz
FUZZ_SECONDS ?= 60

.PHONY: run test bench tsan fuzz setup release asan clean

setup:
	@./scripts/setup.sh

release: setup
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOREL_BUILD_TESTS=OFF
	cmake --build $(RELEASE) -j $(JOBS)

run: release
	cd $(RELEASE)/bin && ./quorel

asan: setup
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOREL_SANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)

test: asan
	./scripts/check-layers.sh
	./scripts/run-tests.sh $(ASAN)

bench: release
	./scripts/run-bench.sh $(RELEASE)

tsan: setup
	cmake -S . -B $(TSAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOREL_TSAN=ON -DQUOREL_BUILD_BENCH=OFF
	cmake --build $(TSAN) -j $(JOBS) --target tsan_tests
	./scripts/run-tests.sh $(TSAN) -L 'tsan'

# Each fuzz target for FUZZ_SECONDS seconds (clang, libFuzzer, ASan and UBSan).
fuzz: setup
	cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DQUOREL_FUZZ=ON -DQUOREL_BUILD_TESTS=OFF -DQUOREL_BUILD_BENCH=OFF
	cmake --build $(FUZZ) -j $(JOBS) --target fuzz_all
	./scripts/run-fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

clean:
	rm -rf build
