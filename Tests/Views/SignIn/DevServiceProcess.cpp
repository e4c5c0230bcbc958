// The development service's process helper of the application tests, built into this program too.
#include "../../App/DevService/DevServiceProcess.cpp"
