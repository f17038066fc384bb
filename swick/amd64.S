// The two routines that cannot be written in C++, for the System V AMD64 calling convention.
// This file carries no shadow-stack property note on purpose: a switch does not return the way it was
// called, and one unmarked object turns the marking off for the whole library.

        .intel_syntax noprefix
        .text

// void co_swap_function(Context* next, Context* previous)
// To its caller this is an ordinary call, so only the callee-saved registers need keeping.
        .globl  co_swap_function
        .hidden co_swap_function
        .type   co_swap_function, @function
        .balign 64
co_swap_function:
        mov     [rsi], rsp
        mov     rsp, [rdi]
        pop     rax
        mov     [rsi + 8], rbp
        mov     [rsi + 16], rbx
        mov     [rsi + 24], r12
        mov     [rsi + 32], r13
        mov     [rsi + 40], r14
        mov     [rsi + 48], r15
        mov     rbp, [rdi + 8]
        mov     rbx, [rdi + 16]
        mov     r12, [rdi + 24]
        mov     r13, [rdi + 32]
        mov     r14, [rdi + 40]
        mov     r15, [rdi + 48]
        jmp     rax
        .size   co_swap_function, . - co_swap_function

// uintptr_t co_valgrind_request(const uintptr_t request[6])
// The rotations add up to nothing on a real processor, which answers 0; valgrind takes them as a request.
        .globl  co_valgrind_request
        .hidden co_valgrind_request
        .type   co_valgrind_request, @function
co_valgrind_request:
        mov     rax, rdi
        xor     edx, edx
        rol     rdi, 3
        rol     rdi, 13
        rol     rdi, 61
        rol     rdi, 51
        xchg    rbx, rbx
        mov     rax, rdx
        ret
        .size   co_valgrind_request, . - co_valgrind_request

        .section .note.GNU-stack, "", @progbits
