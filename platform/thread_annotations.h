/*
 * Routes each annotation through one compiler-dependent macro, so annotated code reads the same
 * everywhere and takes no lock at run time.
 */
#pragma once
// Clang's thread-safety attributes, so that the compiler checks which lock guards a member;
// other compilers see nothing.
#if defined(__clang__)
#define VOR_THREAD_ANNOTATION(x) __attribute__((x))
#else
// The argument vanishes unparsed, so a misspelled lock name shows up only under Clang.
#define VOR_THREAD_ANNOTATION(x)
#endif

#define VOR_CAPABILITY(name) VOR_THREAD_ANNOTATION(capability(name))
#define VOR_SCOPED_CAPABILITY VOR_THREAD_ANNOTATION(scoped_lockable)
#define VOR_GUARDED_BY(lock) VOR_THREAD_ANNOTATION(guarded_by(lock))
// Guards what the pointer points to, not the pointer itself.
#define VOR_PT_GUARDED_BY(lock) VOR_THREAD_ANNOTATION(pt_guarded_by(lock))
#define VOR_REQUIRES(...) VOR_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define VOR_EXCLUDES(...) VOR_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define VOR_ACQUIRE(...) VOR_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define VOR_RELEASE(...) VOR_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
// The first argument is the return value that means the lock was taken, as in
// VOR_TRY_ACQUIRE(true).
#define VOR_TRY_ACQUIRE(...) VOR_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define VOR_ASSERT_CAPABILITY(x) VOR_THREAD_ANNOTATION(assert_capability(x))
// Turns off the checks inside the function's body only; its callers are still checked.
#define VOR_NO_THREAD_SAFETY_ANALYSIS VOR_THREAD_ANNOTATION(no_thread_safety_analysis)
