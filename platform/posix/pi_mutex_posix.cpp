#include <pthread.h>

#include "platform/pi_mutex.h"

namespace vor {

// std::mutex is a pthread mutex here: it is set up again, unlocked and unused, with the protocol.
void UsePriorityInheritance(std::mutex& mutex) {
  pthread_mutexattr_t attr;
  if (pthread_mutexattr_init(&attr) != 0) return;
  if (pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT) == 0) {
    pthread_mutex_t* handle = mutex.native_handle();
    pthread_mutex_destroy(handle);
    if (pthread_mutex_init(handle, &attr) != 0) *handle = PTHREAD_MUTEX_INITIALIZER;
  }
  pthread_mutexattr_destroy(&attr);
}

}  // namespace vor
