#include "support/peers.h"
