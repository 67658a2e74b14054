#include "connection/heart_beat.h"
