// Nothing but GoogleTest's header, which the build precompiles here for every test program.
