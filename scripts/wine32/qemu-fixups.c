// SPDX-License-Identifier: GPL-3.0-or-later
/* Preloaded into the 32-bit Wine loader when it runs under qemu-user; it
 * puts back two things the kernel does and qemu-user 7.2 does not.
 *
 * 1. qemu takes MAP_FIXED_NOREPLACE as a mere hint and maps elsewhere when
 *    the address is taken, where the kernel fails with EEXIST. Wine then
 *    keeps probing its address-space reservation for about a minute of CPU
 *    per process. A mapping that did not land where it was asked is undone
 *    here and fails with EEXIST.
 * 2. qemu hands signal handlers a machine context whose trap number is -1.
 *    Wine tells a page fault (a thread's stack growing, a guard page, an
 *    access violation for a handler to catch) from other faults by that
 *    number; with -1 every fault becomes an unhandled illegal instruction.
 *    Wine's fault handlers are wrapped so that they see the number the
 *    kernel would give: a page fault for SIGSEGV and SIGBUS (taken as a
 *    write: qemu does not say, and only a write can need a page made
 *    writable), an invalid opcode for SIGILL.
 *
 * Built freestanding (gcc -m32 -ffreestanding, ld -m elf_i386 -shared) so
 * that no 32-bit C library is needed to build it; the C library's functions
 * are found when the loader starts the process. */

#define EINVAL 22
#define EEXIST 17
#define MAP_FIXED_NOREPLACE 0x100000
#define SYS_mmap2 192
#define PAGE_SHIFT 12

#define SIGILL 4
#define SIGBUS 7
#define SIGSEGV 11
#define SA_SIGINFO 4
#define RTLD_NEXT ((void*)-1l)

/* The i386 machine context: general registers from byte 20 of the
 * ucontext, the trap number and error code at these indexes. */
#define GREGS_OFFSET 20
#define REG_TRAPNO 12
#define REG_ERR 13
#define TRAP_INVALID_OPCODE 6
#define TRAP_PAGE_FAULT 14
#define PAGE_FAULT_USER_WRITE 6

extern long syscall(long number, ...);
extern int munmap(void* address, unsigned long length);
extern int* __errno_location(void);
extern int unsetenv(const char* name);
extern void* dlsym(void* library, const char* name);

/* --- 1. MAP_FIXED_NOREPLACE -------------------------------------------- */

static void* placed(void* wanted, void* got, unsigned long length, int flags) {
    if (got == (void*)-1 || !(flags & MAP_FIXED_NOREPLACE) || got == wanted) return got;
    munmap(got, length);
    *__errno_location() = EEXIST;
    return (void*)-1;
}

void* mmap64(void* address, unsigned long length, int protection, int flags, int fd, long long offset) {
    /* The system call counts the offset in pages: an offset between pages
     * fails as it does in the C library (the loader then reads the file
     * instead of mapping it), rather than mapping the page below it. */
    if (offset & ((1 << PAGE_SHIFT) - 1)) {
        *__errno_location() = EINVAL;
        return (void*)-1;
    }
    void* got =
        (void*)syscall(SYS_mmap2, address, length, protection, flags, fd, (unsigned long)(offset >> PAGE_SHIFT));
    return placed(address, got, length, flags);
}

void* mmap(void* address, unsigned long length, int protection, int flags, int fd, long offset) {
    return mmap64(address, length, protection, flags, fd, offset);
}

/* --- 2. Trap numbers ----------------------------------------------------- */

typedef void (*InfoHandler)(int, void*, void*);

struct kernel_sigaction_i386 {
    void* handler;
    unsigned long mask[32];
    int flags;
    void (*restorer)(void);
};
typedef int (*SigactionFunction)(int, const struct kernel_sigaction_i386*, struct kernel_sigaction_i386*);

static InfoHandler wrapped[SIGSEGV + 1];

static void withTrapNumber(int signal, void* info, void* context) {
    long* registers = (long*)((char*)context + GREGS_OFFSET);
    if (registers[REG_TRAPNO] == -1) {
        if (signal == SIGILL) {
            registers[REG_TRAPNO] = TRAP_INVALID_OPCODE;
        } else {
            registers[REG_TRAPNO] = TRAP_PAGE_FAULT;
            registers[REG_ERR] = PAGE_FAULT_USER_WRITE;
        }
    }
    wrapped[signal](signal, info, context);
}

static int isFault(int signal) { return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL; }

int sigaction(int signal, const struct kernel_sigaction_i386* action, struct kernel_sigaction_i386* previous) {
    static SigactionFunction next;
    if (!next) next = (SigactionFunction)dlsym(RTLD_NEXT, "sigaction");
    const InfoHandler before = isFault(signal) ? wrapped[signal] : 0;
    int result;
    if (action && isFault(signal) && (action->flags & SA_SIGINFO)) {
        struct kernel_sigaction_i386 wrapping = *action;
        wrapping.handler = (void*)withTrapNumber;
        /* In place before the handler is, so that no fault finds it empty. */
        wrapped[signal] = (InfoHandler)action->handler;
        result = next(signal, &wrapping, previous);
        if (result != 0) wrapped[signal] = before;
    } else {
        result = next(signal, action, previous);
        if (result == 0 && action && isFault(signal)) wrapped[signal] = 0;
    }
    if (result == 0 && previous && previous->handler == (void*)withTrapNumber) previous->handler = (void*)before;
    return result;
}

/* The loader starts its helpers through a native wrapper script: the 32-bit
 * object must not be preloaded into native programs. */
__attribute__((constructor)) static void forgetPreload(void) { unsetenv("LD_PRELOAD"); }
