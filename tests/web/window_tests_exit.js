// The window tests' page tells its driver (window_suite.test.mjs) how the
// run ended: the exit code once main returns, and each line it printed.
Module['print'] = (line) => console.log(line);
Module['printErr'] = (line) => console.error(line);
Module['onExit'] = (code) => { window.ondravaTestsExited = code; };
