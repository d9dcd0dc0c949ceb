#include <pthread.h>

#include "platform/pi_mutex.h"

namespace vor {

struct PiMutex::Impl {
  pthread_mutex_t mutex;
};

PiMutex::PiMutex() : impl_(std::make_unique<Impl>()) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  // Without priority-inheritance support the mutex is still a plain mutex.
  pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
  pthread_mutex_init(&impl_->mutex, &attr);
  pthread_mutexattr_destroy(&attr);
}

PiMutex::~PiMutex() { pthread_mutex_destroy(&impl_->mutex); }

void PiMutex::lock() { pthread_mutex_lock(&impl_->mutex); }

void PiMutex::unlock() { pthread_mutex_unlock(&impl_->mutex); }

}  // namespace vor
