# The test command's configuration of the demo's build folder (cmake -C):
# everything the demo builds, with the same flags, plus the tests, the
# benchmarks and the runner's MPI build.
set(BUILD_TESTING ON CACHE BOOL "Build the tests" FORCE)
set(BUILD_BENCHMARKS ON CACHE BOOL "Build the benchmark programs" FORCE)
set(CMAKE_DISABLE_FIND_PACKAGE_MPI OFF CACHE BOOL "Do not look for MPI" FORCE)
set(RUNNER_WITH_MPI ON CACHE BOOL "Build trajverdict-run with MPI" FORCE)
