# The two commands a user needs: `make run` and `make test`.
BUILD ?= build
ARGS ?= README.md
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

# The viewer and the helper programs it runs; the tests and the bench are
# built by `make test` and `make bench` only.
VIEWER_TARGETS = fvx fvx-command pkunzip

.PHONY: all build viewer run test test-sanitize bench install uninstall deb clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

viewer: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target $(VIEWER_TARGETS)

run: viewer
	./$(BUILD)/fvx $(ARGS)

# Without GoogleTest the build has no tests: configure again (it may have
# been installed since) and say what is missing.
test: $(BUILD)/CMakeCache.txt
	@test -f $(BUILD)/CTestTestfile.cmake || cmake $(BUILD) >/dev/null
	@test -f $(BUILD)/CTestTestfile.cmake || \
	  { echo "make test needs GoogleTest: apt-get install libgtest-dev"; exit 1; }
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DFVX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

# The benchmark is measured on an optimised build of its own.
bench:
	$(MAKE) build BUILD=build-bench CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Release"
	./build-bench/fvx-bench

# fvx in PREFIX/bin, its helpers in PREFIX/libexec/fvx, the manual page in
# PREFIX/share/man/man1; DESTDIR stages the tree for a package.
install: viewer
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/bin/fvx" \
	      "$(DESTDIR)$(PREFIX)/libexec/fvx/fvx-command" \
	      "$(DESTDIR)$(PREFIX)/libexec/fvx/pkunzip" \
	      "$(DESTDIR)$(PREFIX)/share/man/man1/fvx.1"
	-rmdir "$(DESTDIR)$(PREFIX)/libexec/fvx" 2>/dev/null

# A Debian package (build/fvx_VERSION_ARCH.deb) that installs under /usr.
deb: viewer
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf build build-asan build-bench
