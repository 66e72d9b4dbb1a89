# The demo's configuration of the build folder (cmake -C): the plug-ins and
# tools, without the tests and benchmarks, whose packages the demo does not
# install. Octave brings openmpi-bin but not MPI's headers, so MPI is not
# looked for and the runner is built without it.
set(BUILD_TESTING OFF CACHE BOOL "Build the tests" FORCE)
set(BUILD_BENCHMARKS OFF CACHE BOOL "Build the benchmark programs" FORCE)
set(CMAKE_DISABLE_FIND_PACKAGE_MPI ON CACHE BOOL "Do not look for MPI" FORCE)
set(RUNNER_WITH_MPI OFF CACHE BOOL "Build trajverdict-run with MPI" FORCE)
