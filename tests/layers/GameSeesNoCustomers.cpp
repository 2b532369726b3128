// Compiled with the game controller's include path only: the customers above it are not found.
#include "customers/CustomerController.h"
