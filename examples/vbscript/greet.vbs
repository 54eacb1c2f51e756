' Greets a few visitors and adds up a score.
Option Explicit

Dim count, total, done
total = 0
done = False

Sub Greet(who, score)
    If score < 20 Then
        MsgBox "Hi, " & who & "!"
    ElseIf score >= 50 And who <> "Boss" Then
        MsgBox "Good day, " & who & "."   ' be polite
    Else
        MsgBox "Hello, " & who
    End If
End Sub

For count = 1 To 3
    total = total + count * 10
    Greet "Visitor " & count, total
Next

If Not done Or total <> 60 Then
    MsgBox "Say ""hi"" to C:\Temp"
End If
