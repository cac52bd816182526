#pragma once
// Two resets, and which is which.
//
// Program start: every mutable global back to the value it has when the
// program starts (the model's arrays released, no run, no window installed).
// Each folder with globals has one reset that calls the one of the folder
// below it, so that the top call reaches them all:
//
//   core  RestablecerGlobalesIntercambio (exchange) ->
//         RestablecerGlobalesImpresion (printing) ->
//         RestablecerGlobalesDialogos (entrydialogs) ->
//         RestablecerGlobalesEntrada (entry) -> RestablecerGlobalesSolucion
//         (solution) ->
//         RestablecerGlobalesShell (shell) -> RestablecerGlobalesMotor (engine)
//         -> RestablecerGlobalesComprobaciones (checks) ->
//         RestablecerGlobalesModelo (model) -> RestablecerGlobalesPlataforma
//         (platform)
//   gui/  RestablecerGlobalesVentanasDialogos (entrydialogs) ->
//         RestablecerGlobalesVentanasEntrada (entry) ->
//         RestablecerGlobalesInterfazQt (platform); the main window's own
//         (the help's browser) and the report hooks the start-up fills in
//         (VaciarInformesVentanas) are reset by RestablecerTodo itself.
//
// RestablecerTodo calls both tops; a program without windows (a core test,
// a benchmark) calls the core's top. A folder missing from the chain has no
// globals of its own but constants and the pointers its windows set to
// themselves while they exist. A new global goes into its folder's reset; a
// folder that gets its first one joins the chain where its place is.
// The test mains call the top before every test. No run may be active.
//
// New document: what a document leaves in the model, emptied while the
// arrays stay allocated (InicializarDatos and BorrarSolucion, model), run by
// the shell when a document is created or read; the settings, language and
// windows stay. Tests that need an empty allocated model call
// RestablecerModelo, which does the same.
void RestablecerTodo();
