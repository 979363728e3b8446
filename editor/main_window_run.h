#pragma once

class Tfrmleafcast;

// Shows the main window and runs the program until the window has closed; the result is
// the program's exit code. SIGTERM, SIGINT and SIGHUP end it as a request to end the
// program with nobody there to answer: whatever job runs stops first, and no question
// about unsaved changes is asked (Tfrmleafcast::CloseWithoutQuestion).
int RunMainWindow(Tfrmleafcast& window);
